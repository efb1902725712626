/*
 * Finds and reads test data below the directory compiled in as BCD_FIXTURE_DIR. Problems are gtest
 * expectations, which mark the running test failed but still let the helper return.
 */
#include "tests/support/files.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

std::string fixture_path(const std::string& relative) { return std::string(BCD_FIXTURE_DIR) + "/" + relative; }

std::string read_file(const std::filesystem::path& path)
{
    // Binary mode prevents line-end translation on platforms that do it.
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << "cannot open " << path;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> fixture_files(const std::string& folder, const std::string& extension)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(fixture_path(folder)))
        if (entry.path().extension() == extension) files.push_back(entry.path());
    // Directory iteration order is unspecified, so sorting keeps runs repeatable.
    std::sort(files.begin(), files.end());
    EXPECT_FALSE(files.empty()) << "no " << extension << " files in " << folder;
    return files;
}
