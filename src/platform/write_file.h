// Writing a whole file the command line asked for, with every failure reported.
#pragma once
#include <cstddef>
#include <string>

namespace nova::platform {

// Creates or truncates path and writes size bytes; returns 0, or the errno of the step that
// failed (a full disk may only show when the file is closed). Unlike replace_file, the path is
// written in place, so it may be a device or a pipe.
int write_file(const std::string& path, const void* data, std::size_t size);

}  // namespace nova::platform
