// Test helpers for files: the fixtures folder, a whole file as it is stored, and the inputs of a
// folder of recorded runs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The path of a file below the fixtures folder.
std::string fixture_path(const std::string& relative);

// The bytes of a file, unchanged; fails the test when it cannot be opened.
std::string read_file(const std::filesystem::path& path);

// The files of fixtures/<folder> whose names end in `extension`, in name order; fails the test
// when there are none.
std::vector<std::filesystem::path> fixture_files(const std::string& folder, const std::string& extension);
