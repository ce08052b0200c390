#include "stability/errors.h"

namespace stability {

const char* error_kind(const std::exception& error) noexcept
{
    if (const auto* engine = dynamic_cast<const EngineError*>(&error)) {
        return engine->kind();
    }
    if (dynamic_cast<const std::invalid_argument*>(&error) || dynamic_cast<const std::out_of_range*>(&error)) {
        return "ValueError";
    }
    return "Error";
}

}  // namespace stability
