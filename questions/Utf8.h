#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zun::questions {

// The characters of a UTF-8 text, each as its own bytes. A byte that does not start a valid
// sequence is a character of its own, so any byte string splits without reading past its end.
std::vector<std::string> utf8Characters(std::string_view text);

}  // namespace zun::questions
