// pack: TemplateCheck, the checks of one template before the game runs, each problem one
// message "Assets/ui/x.prefab:LINE: Object/Path: what" (LINE: the line of the key at fault):
// unknown component types and fields (with the closest name), field values the field's reader
// refuses (a text for a number, "blue" for a colour), {"ref": ...} paths that name no object of
// the template, and {"asset": "path:..."} references to files that do not exist. Every problem
// of a template is reported, not only the first.
#pragma once
#include <set>
#include <string>
#include <vector>

namespace lumen::pack {

class TemplateCheck {
public:
    // `assetPaths`: the files under Assets/ ("ui/common/frame.png"). Types and fields are
    // checked against the type registry when `checkTypes`.
    static void Run(const std::string& display, const std::string& text, bool checkTypes,
                    const std::set<std::string>& assetPaths, std::vector<std::string>& out);

    // The closest of `names` to `wrong` (" (did you mean \"x\"?)"), or "" when none is near.
    static std::string Suggest(const std::string& wrong, const std::vector<std::string>& names);
};

}  // namespace lumen::pack
