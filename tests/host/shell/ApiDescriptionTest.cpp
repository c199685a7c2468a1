// Every class, member and value field that scripts see carries a one-line description for the listing and
// the editor stubs, so that a new binding without one fails here rather than in an editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/lua/Lua.h"
#include "host/shell/Modules.h"

namespace {

class ApiDescriptionTest : public ShellFixture {};

// Why a description is not fit for the listing, or empty when it is.
std::string Fault(const std::string& doc) {
    if (doc.empty()) return "no description";
    if (doc.find('\n') != std::string::npos) return "more than one line";
    if (doc.back() != '.' && doc.back() != ')' && doc.back() != '?') return "not a sentence: " + doc;
    return "";
}

TEST_F(ApiDescriptionTest, EveryBoundClassAndMemberIsDescribedInOneLine) {
    lumen::RegisterAllModules();
    engine::lua::LuaState state;
    state.BindAll();
    std::vector<std::string> faults;
    size_t members = 0;
    for (const auto& cls : state.binder().classes()) {
        if (cls->kind == engine::lua::LuaClassInfo::Kind::Enum) continue;
        if (auto f = Fault(cls->doc); !f.empty()) faults.push_back(cls->fullName + ": " + f);
        for (size_t i = 0; i < cls->fields.size(); ++i) {
            ++members;
            std::string doc = i < cls->fieldDocs.size() ? cls->fieldDocs[i] : "";
            if (auto f = Fault(doc); !f.empty()) faults.push_back(cls->fullName + "." + cls->fields[i].first + ": " + f);
        }
        for (const auto& m : cls->members) {
            ++members;
            if (auto f = Fault(m.doc); !f.empty()) faults.push_back(cls->fullName + "." + m.name + ": " + f);
        }
    }
    EXPECT_GT(members, 800u);
    std::string list;
    for (const auto& f : faults) list += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " without a fit description:" << list;
}

}  // namespace
