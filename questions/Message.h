#pragma once

#include <optional>
#include <string>

namespace zun::questions {

enum class MessageIconKind { Critical, Exclamation, Information };

// A message the caller shows through its message service.
struct Message {
    std::string text;
    // nullopt: the application's title.
    std::optional<std::string> title;
    MessageIconKind icon = MessageIconKind::Critical;
};

}  // namespace zun::questions
