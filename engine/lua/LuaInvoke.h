// lua: calling C++ functions from the script stack. A callable (function pointer, member
// function pointer or lambda) is kept in a userdata upvalue of a C closure; the closure converts
// the arguments, runs it and pushes the results. A C++ exception becomes a script error with its
// message, so the host never dies of a script's call.
#pragma once
#include <functional>
#include <new>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include <lua.hpp>

#include "engine/lua/LuaClassInfo.h"
#include "engine/lua/LuaStackFwd.h"
#include "engine/lua/LuaTypeDesc.h"

namespace engine::lua {

// ---- signatures of callables -------------------------------------------------------------

template <class R, class... A>
struct FnSig {
    using Result = R;
    using Args = std::tuple<A...>;
    static constexpr size_t arity = sizeof...(A);
};

template <class F, class = void>
struct FnTraits;

template <class R, class... A>
struct FnTraits<R (*)(A...)> : FnSig<R, A...> {};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : FnSig<R, A...> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...)> : FnSig<R, C&, A...> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const> : FnSig<R, const C&, A...> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) noexcept> : FnSig<R, C&, A...> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const noexcept> : FnSig<R, const C&, A...> {};

template <class M>
struct CallOperatorTraits;
template <class L, class R, class... A>
struct CallOperatorTraits<R (L::*)(A...) const> : FnSig<R, A...> {};
template <class L, class R, class... A>
struct CallOperatorTraits<R (L::*)(A...)> : FnSig<R, A...> {};
template <class L, class R, class... A>
struct CallOperatorTraits<R (L::*)(A...) const noexcept> : FnSig<R, A...> {};
template <class L, class R, class... A>
struct CallOperatorTraits<R (L::*)(A...) noexcept> : FnSig<R, A...> {};

// Lambdas and other function objects with one call operator.
template <class F>
struct FnTraits<F, std::void_t<decltype(&F::operator())>> : CallOperatorTraits<decltype(&F::operator())> {};

// ---- one argument --------------------------------------------------------------------------

template <class T, class E>
struct LuaStack;

template <class T>
concept HasLuaStackFor = !requires {
    typename LuaStack<T>::NotSpecialized;
};

// How a parameter of type A is read: by its own conversion, or as a reference to a bound class
// (which must not be nil).
template <class A>
struct ArgOf {
    using D = std::remove_cvref_t<A>;
    // Objects the script holds in a box (bound classes, and copies such as event data) are
    // passed by reference into the box, so a method or setter changes the script's object.
    static constexpr bool boxed = !HasLuaStackFor<D> || requires { LuaStack<D>::boxed; };
    static constexpr bool byRef = boxed && std::is_class_v<D> && std::is_reference_v<A>;
    using Stored = std::conditional_t<byRef, D*, D>;

    static Stored Get(lua_State* L, int i) {
        if constexpr (byRef) {
            D* p = LuaStack<D*>::Check(L, i);
            if (!p) luaL_argerror(L, i, "an object is needed here, not nil");
            return p;
        } else {
            static_assert(HasLuaStackFor<D>, "this parameter type has no script conversion");
            return LuaStack<D>::Check(L, i);
        }
    }
    static decltype(auto) Pass(Stored& s) {
        if constexpr (byRef)
            return static_cast<A>(*s);
        else
            return static_cast<std::conditional_t<std::is_rvalue_reference_v<A>, D&&, D&>>(s);
    }
    static bool Is(lua_State* L, int i) {
        if constexpr (byRef)
            return !lua_isnoneornil(L, i) && LuaStack<D*>::Is(L, i);
        else
            return LuaStack<D>::Is(L, i);
    }
    static LuaTypeDesc Desc() {
        if constexpr (byRef)
            return LuaStack<D*>::Desc();
        else
            return LuaStack<D>::Desc();
    }
};

template <class T>
struct IsTuple : std::false_type {};
template <class... T>
struct IsTuple<std::tuple<T...>> : std::true_type {};

template <class R>
LuaTypeDesc ResultDesc();

template <class... T>
LuaTypeDesc TupleDesc(std::tuple<T...>*) {
    LuaTypeDesc d = LuaTypeDesc::Of(LuaTypeDesc::Kind::Multi);
    (d.inner.push_back(ResultDesc<T>()), ...);
    return d;
}

template <class R>
LuaTypeDesc ResultDesc() {
    using D = std::remove_cvref_t<R>;
    if constexpr (std::is_void_v<R>) {
        return LuaTypeDesc::Of(LuaTypeDesc::Kind::Void);
    } else if constexpr (IsTuple<D>::value) {
        return TupleDesc(static_cast<D*>(nullptr));
    } else if constexpr (std::is_reference_v<R> && !HasLuaStackFor<D> && std::is_class_v<D>) {
        return LuaStack<D*>::Desc();
    } else {
        return LuaStack<D>::Desc();
    }
}

// Pushes a result; answers how many values it pushed.
template <class R>
int PushResult(lua_State* L, R&& r) {
    using D = std::remove_cvref_t<R>;
    if constexpr (IsTuple<D>::value) {
        return std::apply([L](auto&&... v) { return (PushResult(L, v) + ... + 0); }, r);
    } else if constexpr (!HasLuaStackFor<D> && std::is_class_v<D>) {
        // A reference to a bound class goes out as the object itself.
        LuaStack<D*>::Push(L, const_cast<D*>(&r));
        return 1;
    } else {
        LuaStack<D>::Push(L, r);
        return 1;
    }
}

// ---- running a callable ---------------------------------------------------------------------

namespace detail {
// The one path from a C++ exception to a script error: runs `body`, and an exception it lets out
// becomes a script error with its message. Every bound form runs under it.
int Guarded(lua_State* L, int (*body)(lua_State*));
// Raises a script error unless the first value is a live host object: a method called on nil,
// on a plain value or on a destroyed object never reaches the member.
void CheckReceiver(lua_State* L);

// The I-th argument: converted from the stack, or the receiver the caller has already checked.
template <class A, size_t I, class Pre>
typename ArgOf<A>::Stored FetchArg(lua_State* L, Pre pre) {
    if constexpr (I == 0 && !std::is_same_v<Pre, std::nullptr_t>)
        return pre;
    else
        return ArgOf<A>::Get(L, static_cast<int>(I) + 1);
}

template <class F, class Sig, class Pre = std::nullptr_t, size_t... I>
int InvokeWith(lua_State* L, F& f, std::index_sequence<I...>, [[maybe_unused]] Pre pre = nullptr) {
    using Args = typename Sig::Args;
    std::tuple<typename ArgOf<std::tuple_element_t<I, Args>>::Stored...> stored{
        FetchArg<std::tuple_element_t<I, Args>, I>(L, pre)...};
    using R = typename Sig::Result;
    if constexpr (std::is_void_v<R>) {
        std::invoke(f, ArgOf<std::tuple_element_t<I, Args>>::Pass(std::get<I>(stored))...);
        return 0;
    } else {
        return PushResult<R>(L, std::invoke(f, ArgOf<std::tuple_element_t<I, Args>>::Pass(std::get<I>(stored))...));
    }
}

template <class F>
int Invoke(lua_State* L) {
    F& f = *static_cast<F*>(lua_touserdata(L, lua_upvalueindex(1)));
    return InvokeWith<F, FnTraits<F>>(L, f, std::make_index_sequence<FnTraits<F>::arity>{});
}

template <class F>
int Thunk(lua_State* L) {
    return Guarded(L, &Invoke<F>);
}

template <class F>
int CheckedInvoke(lua_State* L) {
    using Sig = FnTraits<F>;
    if constexpr (Sig::arity > 0) {
        using A0 = std::tuple_element_t<0, typename Sig::Args>;
        using D = typename ArgOf<A0>::D;
        if constexpr (ArgOf<A0>::byRef && requires { LuaStack<D*>::TryFast(L, 1); }) {
            // The receiver is converted once: a live object of the class goes straight through;
            // anything else gets the receiver's own messages first, then the conversion's.
            F& f = *static_cast<F*>(lua_touserdata(L, lua_upvalueindex(1)));
            D* self = LuaStack<D*>::TryFast(L, 1);
            if (!self) {
                CheckReceiver(L);
                self = ArgOf<A0>::Get(L, 1);
            }
            return InvokeWith<F, Sig>(L, f, std::make_index_sequence<Sig::arity>{}, self);
        }
    }
    CheckReceiver(L);
    return Invoke<F>(L);
}

template <class F>
int MethodThunk(lua_State* L) {
    return Guarded(L, &CheckedInvoke<F>);
}

template <class F>
int DestroyFunctor(lua_State* L) {
    static_cast<F*>(lua_touserdata(L, 1))->~F();
    return 0;
}

template <class F, size_t... I>
bool MatchesWith(lua_State* L, std::index_sequence<I...>) {
    using Args = typename FnTraits<F>::Args;
    if (lua_gettop(L) != static_cast<int>(sizeof...(I))) return false;
    return (ArgOf<std::tuple_element_t<I, Args>>::Is(L, static_cast<int>(I) + 1) && ... && true);
}

// Whether the values on the stack fit F's parameters in number and kind.
template <class F>
bool Matches(lua_State* L) {
    return MatchesWith<F>(L, std::make_index_sequence<FnTraits<F>::arity>{});
}

// The descriptions of F's parameters, as a table of functions the listing calls.
template <class Args, class = std::make_index_sequence<std::tuple_size_v<Args>>>
struct ParamDescTable;
template <class Args, size_t... I>
struct ParamDescTable<Args, std::index_sequence<I...>> {
    static constexpr LuaTypeDesc (*const fns[])() = {&ArgOf<std::tuple_element_t<I, Args>>::Desc..., nullptr};
};

template <class F>
constexpr int (*GcOf())(lua_State*) {
    if constexpr (std::is_trivially_destructible_v<F>)
        return nullptr;
    else
        return &DestroyFunctor<F>;
}
template <class F>
constexpr void (*CopyOf())(void*, const void*) {
    static_assert(alignof(F) <= 8, "a bound callable must fit the alignment of a script userdata");
    if constexpr (std::is_trivially_copyable_v<F>)
        return nullptr;
    else
        return [](void* to, const void* from) { new (to) F(*static_cast<const F*>(from)); };
}
template <class F>
constexpr void (*DestroyOf())(void*) {
    if constexpr (std::is_trivially_destructible_v<F>)
        return nullptr;
    else
        return [](void* p) { static_cast<F*>(p)->~F(); };
}
}  // namespace detail

// What the binding layer needs of the callable type F, made once per type.
template <class F>
inline constexpr LuaFunctorType FunctorTypeOf{
    &detail::Thunk<F>,
    &detail::MethodThunk<F>,
    detail::GcOf<F>(),
    detail::CopyOf<F>(),
    detail::DestroyOf<F>(),
    sizeof(F),
    &detail::Matches<F>,
    &ResultDesc<typename FnTraits<F>::Result>,
    detail::ParamDescTable<typename FnTraits<F>::Args>::fns,
    FnTraits<F>::arity,
};

// Pushes a C closure that runs `f` with the values it is called with.
template <class F>
void PushFunctor(lua_State* L, const F& f) {
    PushFunctorCopy(L, FunctorTypeOf<F>, &f);
}

}  // namespace engine::lua
