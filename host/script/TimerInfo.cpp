/*
 * Moves the name and callback into a fresh timer event, neither stopped nor deleted.
 */
#include "host/script/TimerInfo.h"

namespace lumen {

TimerInfo::TimerInfo(std::string className_, Callback onTick_)
    : className(std::move(className_)), onTick(std::move(onTick_)) {}

}  // namespace lumen
