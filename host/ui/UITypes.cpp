#include "host/ui/UITypes.h"

#include "engine/core/TypeRegistry.h"
#include "host/ui/MessageBox.h"
#include "host/ui/ScreenAdjustor.h"
#include "host/ui/UIDepth.h"

namespace lumen {

void RegisterHostUITypes() {
    engine::TypeRegistry::Register<UIDepth>("UIDepth");
    engine::TypeRegistry::Register<ScreenAdjustor>("ScreenAdjustor");
    engine::TypeRegistry::Register<MessageBox>("MessageBox");
}

}  // namespace lumen
