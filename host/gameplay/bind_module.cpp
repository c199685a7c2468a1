// gameplay: the module's descriptor: the path finders, the disk, the ball machine, the scratch
// card and the gyroscope tilt for templates and scripts.
#include "engine/core/Module.h"
#include "engine/lua/LuaModule.h"
#include "engine/ui/bind_ui_values.h"
#include "host/gameplay/Disk.h"
#include "host/gameplay/GyroChange.h"
#include "host/gameplay/RigidBodyBallRoot.h"
#include "host/gameplay/ScrapeImage.h"

namespace lumen {

void BindGameplay(engine::lua::LuaBinder& b);     // bind_gameplay.cpp
void BindBallMachine(engine::lua::LuaBinder& b);  // bind_ballmachine.cpp
void BindScrapeImage(engine::lua::LuaBinder& b);  // bind_scrape_image.cpp

extern const engine::Module GAMEPLAY_MODULE{"host/gameplay", [](engine::lua::LuaModule& m) {
                                                m.Component<RigidBodyBallRoot>("RigidBodyBallRoot")
                                                    .Component<Disk>("Disk")
                                                    .Type<GyroChange>("GyroChange")
                                                    .Component<ScrapeImage>("ScrapeImage")
                                                    .Bind(&BindGameplay)
                                                    .Bind(&BindBallMachine)
                                                    .Bind(&BindScrapeImage);
                                            }};

}  // namespace lumen
