// The literal requires the packer judges: the argument forms scripts write, and the comments,
// strings and run-time names it must leave alone.
#include <gtest/gtest.h>

#include "host/assets/pack/ScriptRequires.h"

namespace {

using lumen::pack::ScriptRequires;
using Found = std::vector<std::pair<std::string, int>>;

TEST(ScriptRequiresTest, FindsLiteralNamesWithTheirLinesAndNothingElse) {
    const char* script = R"(local A = require "View.A"
local B = require('Logic.B')
local C = require 'C'  -- require "InComment"
--[[ require "InLongComment"
]]
local s = "require 'InString'"
local t = [==[ require "InLongString" ]==]
local D = obj.require("Member")
local E = require("View." .. name)
local F = require "socket".http
local G = require ( "Spaced" )
)";
    EXPECT_EQ(ScriptRequires::Find(script), (Found{{"View.A", 1}, {"Logic.B", 2}, {"C", 3}, {"Spaced", 11}}));
}

// Dots stand for folders and letter case is ignored, so 'view.hello' finds View/Hello. Problems
// are appended in script order, and the count is asserted first because the entries are then
// indexed.
TEST(ScriptRequiresTest, OnlyNamesOfNoScriptAndNoBuiltInAreProblems) {
    std::vector<std::string> out;
    ScriptRequires::Check(
        "Lua/main.lua",
        "require 'view.hello'\nrequire 'cjson'\nrequire 'socket.http'\nrequire 'View.Helo'\nrequire 'argparse'\n",
        {"View/Hello", "main"}, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0],
              "Lua/main.lua:4: require \"View.Helo\": there is no script Lua/View/Helo.lua and no built-in module "
              "of that name (did you mean \"View.Hello\"?)");
    EXPECT_EQ(out[1].find("Lua/main.lua:5: require \"argparse\""), 0u) << out[1];
}

}  // namespace
