// core: one line of documentation, a string literal kept by its address. A component's
// descriptor gives one per field; the template reference and the script listing print the same
// line, so the two cannot tell different stories.
#pragma once

namespace engine {

struct DocText {
    consteval DocText(const char* literal) : text(literal) {}
    const char* text;
};

// What scripts see of a described field: a read/write property (the default), a read-only one,
// or nothing (a field only templates set).
enum class Face { Script, ReadOnly, TemplateOnly };

// Names a base class in a descriptor: `t.Base(engine::As<engine::Behaviour>)`. A descriptor is
// a template over its builder, where `t.Base<B>()` would need the `template` keyword.
template <class B>
struct TypeTag {};
template <class B>
inline constexpr TypeTag<B> As{};

}  // namespace engine
