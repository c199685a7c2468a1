/*
 * Registers the host UI components with the engine's type registry, pairing each class with a
 * string equal to its class name. Each class is a template argument, so its full header is
 * included here.
 */
#include "host/ui/UITypes.h"

#include "engine/core/TypeRegistry.h"
#include "host/ui/MessageBox.h"
#include "host/ui/ScrollRectAutoCenter.h"
#include "host/ui/ScrollRectStageCreate.h"
#include "host/ui/UILayoutHorizontal.h"
#include "host/ui/UILayoutHorizontalTiled.h"
#include "host/ui/UILayoutVertical.h"
#include "host/ui/UILayoutVerticalTiled.h"
#include "host/ui/UIScrollPage.h"
#include "host/ui/UIScrollbar.h"
#include "host/ui/ScreenAdjustor.h"
#include "host/ui/UIDepth.h"

namespace lumen {

// The strings are plain literals: renaming a class doesn't change its registered name, and
// changing a string breaks data that looks the type up by the old one.
void RegisterHostUITypes() {
    engine::TypeRegistry::Register<UIDepth>("UIDepth");
    engine::TypeRegistry::Register<ScreenAdjustor>("ScreenAdjustor");
    engine::TypeRegistry::Register<MessageBox>("MessageBox");
    engine::TypeRegistry::Register<UILayoutVertical>("UILayoutVertical");
    engine::TypeRegistry::Register<UILayoutHorizontal>("UILayoutHorizontal");
    engine::TypeRegistry::Register<UILayoutVerticalTiled>("UILayoutVerticalTiled");
    engine::TypeRegistry::Register<UILayoutHorizontalTiled>("UILayoutHorizontalTiled");
    engine::TypeRegistry::Register<UIScrollPage>("UIScrollPage");
    engine::TypeRegistry::Register<UIScrollbar>("UIScrollbar");
    engine::TypeRegistry::Register<ScrollRectAutoCenter>("ScrollRectAutoCenter");
    engine::TypeRegistry::Register<ScrollRectStageCreate>("ScrollRectStageCreate");
}

}  // namespace lumen
