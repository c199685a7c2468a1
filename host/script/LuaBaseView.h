// script: the data-bound view base under a name of its own, for views that scripts drive and
// that object templates name.
#pragma once
#include "host/ui/BaseView.h"

namespace lumen {

class LuaBaseView : public BaseView {};

}  // namespace lumen
