/*
 * Turns the binder's class records into a Markdown page or a file of Lua annotations. Both walk
 * the classes in full-name order and share TypeText, which puts a type description into words and
 * calls itself for nested types. Stubs also uses Choices, which gathers the names a type argument
 * accepts, to write one overload for each name with its precise result. The writer only reads the
 * binder and the component type registry, and keeps no state between calls.
 */
#include "engine/lua/LuaApiWriter.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/TypeRegistry.h"
#include "engine/lua/LuaBinder.h"
#include "engine/lua/LuaTypeArg.h"

namespace engine::lua {

namespace {

using Kind = LuaMember::Kind;
using TK = LuaTypeDesc::Kind;

// Sorting by full name makes the output independent of the order in which classes were bound.
std::vector<const LuaClassInfo*> Sorted(const LuaBinder& binder) {
    std::vector<const LuaClassInfo*> out;
    for (const auto& c : binder.classes()) out.push_back(c.get());
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->fullName < b->fullName; });
    return out;
}

// `i` counts from zero and the made-up names from one, so an unnamed first parameter reads "arg1".
// An empty name counts as missing.
std::string ParamName(const LuaCallable& c, size_t i) {
    if (i < c.names.size() && !c.names[i].empty()) return std::string(c.names[i]);
    return "arg" + std::to_string(i + 1);
}

std::string FieldDoc(const LuaClassInfo& c, size_t i) { return i < c.fieldDocs.size() ? c.fieldDocs[i] : ""; }

bool IsVariadicName(const std::string& n) { return n == "..."; }

// A pipe inside a Markdown table cell ends the cell, even inside backticks.
std::string CellText(const std::string& s) {
    std::string out;
    for (char ch : s) {
        // "a|b" comes out as "a\|b". Only cell text goes through here; text outside tables keeps
        // its pipes as they are.
        if (ch == '|') out += '\\';
        out += ch;
    }
    return out;
}

// The name each Lua metamethod has in a language server's operator annotations.
const std::map<std::string, std::string>& OperatorNames() {
    static const std::map<std::string, std::string> names{
        {"__add", "add"}, {"__sub", "sub"}, {"__mul", "mul"}, {"__div", "div"},       {"__mod", "mod"},
        {"__pow", "pow"}, {"__unm", "unm"}, {"__len", "len"}, {"__concat", "concat"}, {"__call", "call"}};
    return names;
}

// Looks through nested types too, so a result such as an array of the chosen class is found as
// well as the bare class.
bool HasKind(const LuaTypeDesc& d, TK kind) {
    if (d.kind == kind) return true;
    for (const auto& i : d.inner)
        if (HasKind(i, kind)) return true;
    return false;
}

// `d` with the chosen class of a type-argument form put in.
LuaTypeDesc WithChosen(const LuaTypeDesc& d, std::type_index cls) {
    // The replacement reaches nested types: an array of Chosen becomes an array of `cls`. The copy
    // keeps any fixed `text`, which TypeText still prefers over the new inner types.
    if (d.kind == TK::Chosen) return LuaTypeDesc::ClassOf(cls);
    LuaTypeDesc out = d;
    for (auto& i : out.inner) i = WithChosen(i, cls);
    return out;
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

}  // namespace

std::string LuaApiWriter::TypeText(const LuaTypeDesc& t) const {
    // A description's own text wins over its kind, also when it is nested inside another type.
    if (!t.text.empty()) return t.text;
    switch (t.kind) {
        case TK::Void:
        case TK::Nil: return "nil";
        case TK::Boolean: return "boolean";
        case TK::Number: return "number";
        case TK::Integer: return "integer";
        case TK::String: return "string";
        case TK::Any: return "any";
        case TK::Table: return "table";
        case TK::TypeArg: return "string|table";
        case TK::Chosen:
        case TK::Class: {
            // A class that is not bound has no name a script could use, so it reads as plain
            // userdata.
            const LuaClassInfo* cls = mBinder.Find(t.type);
            if (cls) return cls->fullName;
            return "userdata";
        }
        // Array and Optional need one inner type; at() throws std::out_of_range when there is
        // none.
        case TK::Array: return TypeText(t.inner.at(0)) + "[]";
        case TK::Optional: return TypeText(t.inner.at(0)) + "?";
        case TK::Multi: {
            std::string s;
            for (size_t i = 0; i < t.inner.size(); ++i) s += (i ? ", " : "") + TypeText(t.inner[i]);
            return s;
        }
        case TK::Function: {
            // `inner` holds the parameters followed by the result, so the loop stops one short of
            // the end. With inner {number, boolean} and names {"v"} the text is "fun(v: number):
            // boolean"; without a name the parameter would read "a1". An empty `inner` means that
            // the signature is unknown.
            if (t.inner.empty()) return "function";
            std::string s = "fun(";
            for (size_t i = 0; i + 1 < t.inner.size(); ++i) {
                std::string n = i < t.names.size() && !t.names[i].empty() ? t.names[i] : "a" + std::to_string(i + 1);
                s += (i ? ", " : "") + n + ": " + TypeText(t.inner[i]);
            }
            s += ")";
            const LuaTypeDesc& r = t.inner.back();
            if (r.kind != TK::Void) s += ": " + TypeText(r);
            return s;
        }
    }
    return "any";
}

std::vector<LuaApiWriter::Choice> LuaApiWriter::Choices(const LuaTypeDesc& arg) const {
    // The map gives the name order and keeps one entry per name, also when a class's short and
    // full names are the same.
    std::map<std::string, const LuaClassInfo*> byName;
    // A type that has no create function, or that is a transform, cannot be picked where the
    // argument must be addable.
    auto addable = [](const TypeInfo* reg) { return reg && reg->create && !reg->isTransform; };
    for (const auto& c : mBinder.classes()) {
        if (c->kind != LuaClassInfo::Kind::Class || !c->IsA(arg.type)) continue;
        // AddComponent makes the registered type of the class's short name.
        if (arg.addable) {
            const TypeInfo* reg = TypeRegistry::Find(c->name);
            // The short name may be registered for a different C++ type. Listing the class then
            // would promise a component that adding by that name does not make.
            if (!addable(reg) || reg->type != c->type) continue;
        }
        byName[c->fullName] = c.get();
        // The short name is listed only if resolving it leads back to this very class. When two
        // classes end in the same word, the one that the name does not resolve to is offered by
        // its full name alone.
        if (LuaTypeArg::Resolve(mBinder, c->name) == c.get()) byName[c->name] = c.get();
    }
    // A registered type name that names no bound class still finds its components, which reach
    // the script as their nearest bound class.
    for (const std::string& name : TypeRegistry::Names()) {
        // A name that resolves to a bound class was already accepted or turned down by the loop
        // above, so it must not slip in here by another route.
        if (byName.count(name) || LuaTypeArg::Resolve(mBinder, name)) continue;
        const TypeInfo* reg = TypeRegistry::Find(name);
        const LuaClassInfo* cls = reg ? mBinder.Find(reg->type) : nullptr;
        if (!cls || !cls->IsA(arg.type) || (arg.addable && !addable(reg))) continue;
        byName[name] = cls;
    }
    std::vector<Choice> out;
    for (const auto& [name, cls] : byName) out.push_back({name, cls});
    return out;
}

std::string LuaApiWriter::Markdown(const std::string& appendix) const {
    std::ostringstream out;
    out << "# Lumen script API\n\n"
        << "Every class and member the scripts see, made by `lumen api` from the bindings' own descriptions\n"
        << "(docs/api.md is checked against it by a test; `lumen api --stubs` writes the same as annotated\n"
        << "stubs for a Lua language server). A method is called on an object (`go:SetActive(false)`), a\n"
        << "static member on its class (`Util.Log(\"hi\")`); a field or property is read and written as a\n"
        << "table field (`text.text = \"Score\"`). The classes, by module:\n";

    // The classes by module, each linked to its section (a heading's anchor keeps its letters,
    // digits, "_" and "-", in lower case, and has "-" for a space).
    auto anchor = [](const std::string& heading) {
        // "Engine.UI.Text" becomes "engineuitext": the dots are dropped, not replaced. The links
        // at the top work only while this agrees with how the Markdown renderer names its
        // headings.
        std::string a;
        for (char ch : heading)
            if (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-')
                a += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            else if (ch == ' ')
                a += '-';
        return a;
    };
    // The classes arrive sorted, so each module's list stays in name order. The empty module name
    // sorts first, which puts "Globals" at the top.
    std::map<std::string, std::vector<const LuaClassInfo*>> byModule;
    for (const LuaClassInfo* c : Sorted(mBinder)) byModule[c->module].push_back(c);
    out << "\n";
    for (const auto& [module, classes] : byModule) {
        out << "- " << (module.empty() ? std::string("Globals") : "`" + module + "`") << ":";
        for (size_t i = 0; i < classes.size(); ++i) {
            const std::string& full = classes[i]->fullName;
            // For module "Engine.UI" the class "Engine.UI.Text" is shown as "Text". The dot is
            // part of the test, so a module whose name merely starts with the same letters does
            // not match.
            const bool inside = !module.empty() && full.rfind(module + ".", 0) == 0;
            std::string shown = inside ? full.substr(module.size() + 1) : full;
            out << (i ? ", " : " ") << "[" << shown << "](#" << anchor(full) << ")";
        }
        out << "\n";
    }
    // Only second-level headings are listed: in "### Title" the third character is '#', not a
    // space, so the line does not match.
    std::istringstream sections(appendix);
    for (std::string line; std::getline(sections, line);)
        if (line.rfind("## ", 0) == 0) out << "- [" << line.substr(3) << "](#" << anchor(line.substr(3)) << ")\n";

    auto signature = [&](const std::string& name, const LuaCallable& c) {
        std::string s = name + "(";
        // Variadic callables may have more names than typed parameters, and the loop goes on
        // through those to reach "...". With one string parameter and the names {"format", "..."}
        // the result is "(format: string, ...)". Nothing after "..." is printed.
        for (size_t i = 0; i < c.params.size() || (c.variadic && i < c.names.size()); ++i) {
            std::string n = ParamName(c, i);
            if (IsVariadicName(n)) {
                s += (i ? ", " : "") + std::string("...");
                break;
            }
            s += (i ? ", " : "") + n + ": " + (i < c.params.size() ? TypeText(c.params[i]) : "any");
        }
        s += ")";
        if (c.Result().kind != TK::Void) s += ": " + TypeText(c.Result());
        return s;
    };

    for (const LuaClassInfo* c : Sorted(mBinder)) {
        out << "\n## " << c->fullName << "\n\n";
        if (c->kind == LuaClassInfo::Kind::Enum) {
            out << "Enum.\n\n| Name | Value |\n|---|---|\n";
            for (const auto& [n, v] : c->enumValues) out << "| `" << n << "` | " << v << " |\n";
            continue;
        }
        if (c->kind == LuaClassInfo::Kind::Value) out << "Value type: a table with fields, converted at the boundary.\n\n";
        // `doc` is read without a null test, so it has to point at a text, an empty one when there
        // is nothing to say.
        if (*c->doc) out << c->doc << "\n\n";
        if (c->base) out << "Base: `" << c->base->fullName << "`\n\n";
        // Inherited members are not repeated in a derived class's table; the base line above leads
        // the reader to them.
        if (c->members.empty() && c->fields.empty()) {
            out << "No members of its own.\n";
            continue;
        }
        out << "| Member | Kind | Signature | Description |\n|---|---|---|---|\n";
        for (size_t i = 0; i < c->fields.size(); ++i)
            out << "| `" << c->fields[i].first << "` | field | `" << CellText(TypeText(c->fields[i].second)) << "` | "
                << CellText(FieldDoc(*c, i)) << " |\n";
        for (const auto& m : c->members) {
            std::string kind, sig;
            switch (m.kind) {
                case Kind::Method:
                case Kind::Static:
                case Kind::Meta:
                    kind = m.kind == Kind::Method ? "method" : m.kind == Kind::Static ? "static" : "operator";
                    // A table row cannot span lines, so the forms share one cell, parted by <br>
                    // and each in its own backticks.
                    for (size_t i = 0; i < m.overloads.size(); ++i)
                        sig += (i ? "<br>" : "") + std::string("`") + CellText(signature(m.name, m.overloads[i])) + "`";
                    break;
                case Kind::Property:
                case Kind::StaticProperty:
                    kind = m.kind == Kind::Property ? "property" : "static property";
                    // The type shown is the getter's result, so a property must have a getter; the
                    // setter may be missing.
                    sig = "`" + CellText(TypeText(m.getter->Result())) + "`" + (m.setter ? "" : " (read-only)");
                    break;
            }
            out << "| `" << m.name << "` | " << kind << " | " << sig << " | " << CellText(m.doc) << " |\n";
        }
    }
    out << appendix;
    return out.str();
}

std::string LuaApiWriter::Stubs() const {
    std::ostringstream out;
    out << "---@meta\n-- Lumen script API: every class and member the scripts see, generated from the binding registry.\n\n";
    auto modules = mBinder.modules();
    // Sorting puts a parent before its children, as "Engine" before "Engine.UI". The stub file
    // needs that order, because "Engine.UI = Engine.UI or {}" indexes the table made by the
    // earlier line.
    std::sort(modules.begin(), modules.end());
    for (const auto& m : modules) out << m << " = " << m << " or {}\n";
    out << "\n---@param o any\n---@return boolean\nfunction IsNull(o) end\n";

    // `c` as a function type; `arg`/`choice` put a literal type name in place of its type
    // argument and the class it names in place of its result.
    auto funType = [&](const LuaCallable& c, const std::string& self, const Choice* choice) {
        std::string s = "fun(";
        bool first = true;
        // Methods are described without their object, while a "fun(...)" type has to spell it out
        // as the first parameter. Statics pass an empty `self` and get none.
        if (!self.empty()) {
            s += "self: " + self;
            first = false;
        }
        for (size_t i = 0; i < c.params.size(); ++i) {
            std::string n = ParamName(c, i);
            // With the choice "Text" a parameter named `type` reads `type: "Text"` in place of
            // "string|table", and the result names that class. A language server can then tell the
            // result from the literal at the call.
            std::string type = choice && c.params[i].kind == TK::TypeArg ? Quoted(choice->name) : TypeText(c.params[i]);
            s += (first ? "" : ", ") + (IsVariadicName(n) ? std::string("...") : n + ": " + type);
            first = false;
        }
        s += ")";
        if (c.Result().kind != TK::Void)
            s += ": " + TypeText(choice ? WithChosen(c.Result(), choice->cls->type) : c.Result());
        return s;
    };
    // Gives two results: the annotation lines are returned, and the bare parameter names are
    // appended to `list` for the function line that the caller writes after them.
    auto params = [&](const LuaCallable& c, std::string& list) {
        std::ostringstream p;
        for (size_t i = 0; i < c.params.size(); ++i) {
            std::string n = ParamName(c, i);
            p << "---@param " << n << " " << TypeText(c.params[i]) << "\n";
            list += (i ? ", " : "") + n;
        }
        // Several results get one @return line apiece, in order. When the description has a fixed
        // text, that text stands for the whole result and goes on a single line.
        if (c.Result().kind == TK::Multi && c.Result().text.empty()) {
            for (const auto& r : c.Result().inner) p << "---@return " << TypeText(r) << "\n";
        } else if (c.Result().kind != TK::Void) {
            p << "---@return " << TypeText(c.Result()) << "\n";
        }
        return p.str();
    };
    // A form whose type argument picks its result: one overload per type name scripts may pass.
    auto choiceOverloads = [&](const LuaCallable& c, const std::string& self) {
        std::string s;
        auto isArg = [](const LuaTypeDesc& p) { return p.kind == TK::TypeArg; };
        auto arg = std::find_if(c.params.begin(), c.params.end(), isArg);
        // Without a type argument, or with a result that does not depend on it, overloads by name
        // would tell the reader nothing new.
        if (arg == c.params.end() || !HasKind(c.Result(), TK::Chosen)) return s;
        for (const Choice& choice : Choices(*arg)) s += "---@overload " + funType(c, self, &choice) + "\n";
        return s;
    };
    // The operators of the class's instances, from its metamethods.
    auto operators = [&](const LuaClassInfo& c) {
        // Different forms can lead to the same line, which is then written once.
        std::set<std::string> seen;
        std::string s;
        for (const auto& m : c.members) {
            if (m.kind != Kind::Meta) continue;
            auto op = OperatorNames().find(m.name);
            // Metamethods missing from the name table, such as __tostring, have no operator
            // annotation and are left out.
            if (op == OperatorNames().end()) continue;
            for (const auto& form : m.overloads) {
                std::string line = "---@operator " + op->second;
                if (op->second == "call") {
                    std::string list;
                    // Parameter 0 is the value being called, so the listed arguments start at 1.
                    for (size_t i = 1; i < form.params.size(); ++i) list += (i > 1 ? ", " : "") + TypeText(form.params[i]);
                    line += "(" + list + ")";
                } else if (form.params.size() >= 2) {
                    // The operand that is not this class's own value (either side of "2 * v").
                    bool selfFirst = form.params[0].kind == TK::Class && form.params[0].type == c.type;
                    // For a vector class, the forms (vector, number) and (number, vector) of __mul
                    // both give "(number)": the first takes parameter 1, the second parameter 0.
                    // If their results agree too, `seen` drops the second line. Operators with one
                    // operand get no parentheses.
                    line += "(" + TypeText(form.params[selfFirst ? 1 : 0]) + ")";
                }
                if (form.Result().kind != TK::Void) line += ": " + TypeText(form.Result());
                if (seen.insert(line).second) s += line + "\n";
            }
        }
        return s;
    };

    for (const LuaClassInfo* c : Sorted(mBinder)) {
        out << "\n";
        if (c->kind == LuaClassInfo::Kind::Enum) {
            out << "---@enum " << c->fullName << "\n" << c->fullName << " = {\n";
            for (const auto& [n, v] : c->enumValues) out << "    " << n << " = " << v << ",\n";
            out << "}\n";
            continue;
        }
        if (*c->doc) out << "--- " << c->doc << "\n";
        out << "---@class " << c->fullName;
        if (c->base) out << " : " << c->base->fullName;
        out << "\n";
        for (size_t i = 0; i < c->fields.size(); ++i) {
            const std::string doc = FieldDoc(*c, i);
            out << "---@field " << c->fields[i].first << " " << TypeText(c->fields[i].second)
                << (doc.empty() ? "" : " " + doc) << "\n";
        }
        for (const auto& m : c->members)
            if (m.kind == Kind::Property || m.kind == Kind::StaticProperty)
                out << "---@field " << m.name << " " << TypeText(m.getter->Result()) << (m.setter ? "" : " (read-only)")
                    << (*m.doc ? " " + std::string(m.doc) : "") << "\n";
        out << operators(*c);
        // The annotations above attach to the statement that follows them, so the fields and
        // operators have to be written before this line.
        out << c->fullName << " = {}\n";
        for (const auto& m : c->members) {
            // Properties and operators were already written into the class block.
            if (m.kind != Kind::Method && m.kind != Kind::Static) continue;
            const std::string self = m.kind == Kind::Method ? c->fullName : "";
            // The first form becomes the function itself and the later ones become overloads, so a
            // method or static needs at least one form.
            const LuaCallable& main = m.overloads.front();
            std::string list;
            out << "\n";
            if (*m.doc) out << "--- " << m.doc << "\n";
            out << params(main, list);
            for (size_t i = 0; i < m.overloads.size(); ++i) {
                if (i > 0) out << "---@overload " << funType(m.overloads[i], self, nullptr) << "\n";
                // Runs for the first form as well, whose own @param line can only say
                // "string|table".
                out << choiceOverloads(m.overloads[i], self);
            }
            // The colon form supplies `self` on its own, which is why `list` does not contain it.
            out << "function " << c->fullName << (m.kind == Kind::Method ? ":" : ".") << m.name << "(" << list << ") end\n";
        }
    }
    return out.str();
}

}  // namespace engine::lua
