// gameplay: registers the gyroscope tilt component's type for templates and scenes.
#pragma once

namespace lumen {

void RegisterGyroTypes();

}  // namespace lumen
