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

/// The principal dimensions of the shipped book `book` ("shipA") as a CSV
/// text, every particular it prints, with the values `changed` gives (item,
/// value) in place of its own: a fixture's own LBP or lightship in a table
/// the data layer refuses when a particular is missing. Kept for the run.
const char* particulars(const char* book, std::initializer_list<std::pair<const char*, const char*>> changed = {});

}  // namespace testsupport
