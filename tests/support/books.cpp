#include "support/books.h"

namespace testsupport {

Books::Books(std::initializer_list<std::pair<const char*, const char*>> files)
{
    for (const auto& [name, text] : files) {
        dir.write(name, text);
    }
    store = std::make_unique<stability::TableStore>(dir.path());
}

}  // namespace testsupport
