#pragma once

#include <QString>
#include <cstdint>

namespace zun::config {

// Seconds as hours:minutes:seconds, each part at least two digits. Hours are not limited to
// 24. A negative count gives every non-zero part its own minus sign: -65 -> "00:-01:-05".
QString Long2Time(int32_t seconds);

}  // namespace zun::config
