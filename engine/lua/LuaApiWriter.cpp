#include "engine/lua/LuaApiWriter.h"

#include <algorithm>
#include <sstream>

#include "engine/lua/LuaBinder.h"

namespace engine::lua {

namespace {

using Kind = LuaMember::Kind;

std::vector<const LuaClassInfo*> Sorted(const LuaBinder& binder) {
    std::vector<const LuaClassInfo*> out;
    for (const auto& c : binder.classes()) out.push_back(c.get());
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->fullName < b->fullName; });
    return out;
}

std::string ParamName(const LuaCallable& c, size_t i) {
    if (i < c.names.size() && !c.names[i].empty()) return c.names[i];
    return "arg" + std::to_string(i + 1);
}

bool IsVariadicName(const std::string& n) { return n == "..."; }

}  // namespace

std::string LuaApiWriter::TypeText(const LuaTypeDesc& t) const {
    if (!t.text.empty()) return t.text;
    using K = LuaTypeDesc::Kind;
    switch (t.kind) {
        case K::Void:
        case K::Nil: return "nil";
        case K::Boolean: return "boolean";
        case K::Number: return "number";
        case K::Integer: return "integer";
        case K::String: return "string";
        case K::Any: return "any";
        case K::Table: return "table";
        case K::Class: {
            const LuaClassInfo* cls = mBinder.Find(t.type);
            if (cls) return cls->fullName;
            return "userdata";
        }
        case K::Array: return TypeText(t.inner.at(0)) + "[]";
        case K::Optional: return TypeText(t.inner.at(0)) + "?";
        case K::Multi: {
            std::string s;
            for (size_t i = 0; i < t.inner.size(); ++i) s += (i ? ", " : "") + TypeText(t.inner[i]);
            return s;
        }
        case K::Function: {
            if (t.inner.empty()) return "function";
            std::string s = "fun(";
            for (size_t i = 0; i + 1 < t.inner.size(); ++i)
                s += (i ? ", " : "") + std::string("a") + std::to_string(i + 1) + ": " + TypeText(t.inner[i]);
            s += ")";
            const LuaTypeDesc& r = t.inner.back();
            if (r.kind != K::Void) s += ": " + TypeText(r);
            return s;
        }
    }
    return "any";
}

std::string LuaApiWriter::Markdown() const {
    std::ostringstream out;
    out << "# Lumen script API\n\n"
        << "Every class and member the scripts see, generated from the binding registry.\n\n"
        << "Modules: ";
    auto modules = mBinder.modules();
    std::sort(modules.begin(), modules.end());
    for (size_t i = 0; i < modules.size(); ++i) out << (i ? ", " : "") << "`" << modules[i] << "`";
    out << "\n";

    auto signature = [&](const std::string& name, const LuaCallable& c) {
        std::string s = name + "(";
        for (size_t i = 0; i < c.params.size() || (c.variadic && i < c.names.size()); ++i) {
            std::string n = ParamName(c, i);
            if (IsVariadicName(n)) {
                s += (i ? ", " : "") + std::string("...");
                break;
            }
            s += (i ? ", " : "") + n + ": " + (i < c.params.size() ? TypeText(c.params[i]) : "any");
        }
        s += ")";
        if (c.result.kind != LuaTypeDesc::Kind::Void) s += ": " + TypeText(c.result);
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
        if (!c->doc.empty()) out << c->doc << "\n\n";
        if (c->base) out << "Base: `" << c->base->fullName << "`\n\n";
        if (c->members.empty()) {
            out << "No members of its own.\n";
            continue;
        }
        out << "| Member | Kind | Signature | Description |\n|---|---|---|---|\n";
        for (const auto& m : c->members) {
            std::string kind, sig;
            switch (m.kind) {
                case Kind::Method:
                case Kind::Static:
                case Kind::Meta:
                    kind = m.kind == Kind::Method ? "method" : m.kind == Kind::Static ? "static" : "operator";
                    for (size_t i = 0; i < m.overloads.size(); ++i)
                        sig += (i ? "<br>" : "") + std::string("`") + signature(m.name, m.overloads[i]) + "`";
                    break;
                case Kind::Property:
                case Kind::StaticProperty:
                    kind = m.kind == Kind::Property ? "property" : "static property";
                    sig = "`" + TypeText(m.getter->result) + "`" + (m.setter ? "" : " (read-only)");
                    break;
            }
            out << "| `" << m.name << "` | " << kind << " | " << sig << " | " << m.doc << " |\n";
        }
    }
    return out.str();
}

std::string LuaApiWriter::Stubs() const {
    std::ostringstream out;
    out << "---@meta\n-- Lumen script API: every class and member the scripts see, generated from the binding registry.\n\n";
    auto modules = mBinder.modules();
    std::sort(modules.begin(), modules.end());
    for (const auto& m : modules) out << m << " = " << m << " or {}\n";
    out << "\n---@param o any\n---@return boolean\nfunction IsNull(o) end\n";

    auto funType = [&](const LuaCallable& c, const std::string& self) {
        std::string s = "fun(";
        bool first = true;
        if (!self.empty()) {
            s += "self: " + self;
            first = false;
        }
        for (size_t i = 0; i < c.params.size(); ++i) {
            std::string n = ParamName(c, i);
            s += (first ? "" : ", ") + (IsVariadicName(n) ? std::string("...") : n + ": " + TypeText(c.params[i]));
            first = false;
        }
        s += ")";
        if (c.result.kind != LuaTypeDesc::Kind::Void) s += ": " + TypeText(c.result);
        return s;
    };
    auto params = [&](const LuaCallable& c, std::string& list) {
        std::ostringstream p;
        for (size_t i = 0; i < c.params.size(); ++i) {
            std::string n = ParamName(c, i);
            p << "---@param " << n << " " << TypeText(c.params[i]) << "\n";
            list += (i ? ", " : "") + n;
        }
        if (c.result.kind == LuaTypeDesc::Kind::Multi && c.result.text.empty()) {
            for (const auto& r : c.result.inner) p << "---@return " << TypeText(r) << "\n";
        } else if (c.result.kind != LuaTypeDesc::Kind::Void) {
            p << "---@return " << TypeText(c.result) << "\n";
        }
        return p.str();
    };

    for (const LuaClassInfo* c : Sorted(mBinder)) {
        out << "\n";
        if (c->kind == LuaClassInfo::Kind::Enum) {
            out << "---@enum " << c->fullName << "\n" << c->fullName << " = {\n";
            for (const auto& [n, v] : c->enumValues) out << "    " << n << " = " << v << ",\n";
            out << "}\n";
            continue;
        }
        if (!c->doc.empty()) out << "--- " << c->doc << "\n";
        out << "---@class " << c->fullName;
        if (c->base) out << " : " << c->base->fullName;
        out << "\n";
        for (const auto& m : c->members)
            if (m.kind == Kind::Property || m.kind == Kind::StaticProperty)
                out << "---@field " << m.name << " " << TypeText(m.getter->result) << (m.setter ? "" : " (read-only)")
                    << (m.doc.empty() ? "" : " " + m.doc) << "\n";
        out << c->fullName << " = {}\n";
        for (const auto& m : c->members) {
            if (m.kind != Kind::Method && m.kind != Kind::Static) continue;
            const LuaCallable& main = m.overloads.front();
            std::string list;
            out << "\n";
            if (!m.doc.empty()) out << "--- " << m.doc << "\n";
            out << params(main, list);
            for (size_t i = 1; i < m.overloads.size(); ++i)
                out << "---@overload " << funType(m.overloads[i], m.kind == Kind::Method ? c->fullName : "") << "\n";
            out << "function " << c->fullName << (m.kind == Kind::Method ? ":" : ".") << m.name << "(" << list << ") end\n";
        }
    }
    return out.str();
}

}  // namespace engine::lua
