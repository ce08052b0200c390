#pragma once
// A data folder of small books written for a test into a temporary folder,
// and a store on it.

#include "support/support.h"

#include "stability/tables/store.h"

#include <initializer_list>
#include <memory>
#include <utility>

namespace testsupport {

/// The folder holds each (file name, text) pair given; `store` reads it.
/// A test may write more files and open a fresh store on the folder.
struct Books {
    TempDir dir;
    std::unique_ptr<stability::TableStore> store;

    explicit Books(std::initializer_list<std::pair<const char*, const char*>> files);
};

}  // namespace testsupport
