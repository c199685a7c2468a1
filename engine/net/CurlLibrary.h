// net (inside): libcurl, loaded at run time on its first use. A player that only reads file://
// URLs never maps it (with its thirty libraries and its TLS start-up). Included instead of
// <curl/curl.h> by the files that call libcurl: each curl_* name below goes through the loaded
// table, so the calls read as plain libcurl calls.
#pragma once
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include "engine/core/SharedLibrary.h"

namespace engine::net {

struct CurlLibrary {
// clang-format off
#define LUMEN_CURL_FUNCTIONS(X) \
    X(curl_global_init) \
    X(curl_easy_cleanup) \
    X(curl_easy_escape) X(curl_easy_getinfo) X(curl_easy_init) X(curl_easy_setopt) X(curl_easy_strerror) X(curl_free) \
    X(curl_multi_add_handle) X(curl_multi_cleanup) X(curl_multi_info_read) X(curl_multi_init) X(curl_multi_perform) \
    X(curl_multi_poll) X(curl_multi_remove_handle) X(curl_multi_setopt) X(curl_multi_strerror) \
    X(curl_multi_timeout) X(curl_multi_wakeup) X(curl_slist_append) X(curl_slist_free_all) X(curl_url) \
    X(curl_url_cleanup) X(curl_url_get) X(curl_url_set)
    // clang-format on
    LUMEN_CURL_FUNCTIONS(LUMEN_LIBRARY_FUNCTION)
};

// The loaded table, libcurl started (curl_global_init) once. Throws std::runtime_error when the
// library cannot be loaded or started.
const CurlLibrary& Curl();
// Whether libcurl has been loaded in this process.
bool CurlLoaded();

}  // namespace engine::net

#ifndef LUMEN_CURL_LIBRARY_SOURCE
// curl.h wraps these three in function-like macros of its own.
#undef curl_easy_getinfo
#undef curl_easy_setopt
#undef curl_multi_setopt
#define curl_easy_cleanup (::engine::net::Curl().curl_easy_cleanup)
#define curl_easy_escape (::engine::net::Curl().curl_easy_escape)
#define curl_easy_getinfo (::engine::net::Curl().curl_easy_getinfo)
#define curl_easy_init (::engine::net::Curl().curl_easy_init)
#define curl_easy_setopt (::engine::net::Curl().curl_easy_setopt)
#define curl_easy_strerror (::engine::net::Curl().curl_easy_strerror)
#define curl_free (::engine::net::Curl().curl_free)
#define curl_multi_add_handle (::engine::net::Curl().curl_multi_add_handle)
#define curl_multi_cleanup (::engine::net::Curl().curl_multi_cleanup)
#define curl_multi_info_read (::engine::net::Curl().curl_multi_info_read)
#define curl_multi_init (::engine::net::Curl().curl_multi_init)
#define curl_multi_perform (::engine::net::Curl().curl_multi_perform)
#define curl_multi_poll (::engine::net::Curl().curl_multi_poll)
#define curl_multi_remove_handle (::engine::net::Curl().curl_multi_remove_handle)
#define curl_multi_setopt (::engine::net::Curl().curl_multi_setopt)
#define curl_multi_strerror (::engine::net::Curl().curl_multi_strerror)
#define curl_multi_timeout (::engine::net::Curl().curl_multi_timeout)
#define curl_multi_wakeup (::engine::net::Curl().curl_multi_wakeup)
#define curl_slist_append (::engine::net::Curl().curl_slist_append)
#define curl_slist_free_all (::engine::net::Curl().curl_slist_free_all)
#define curl_url (::engine::net::Curl().curl_url)
#define curl_url_cleanup (::engine::net::Curl().curl_url_cleanup)
#define curl_url_get (::engine::net::Curl().curl_url_get)
#define curl_url_set (::engine::net::Curl().curl_url_set)
#endif
