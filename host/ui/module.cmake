# Link markup of HyperlinkText is matched with PCRE2 (UTF-8).
pkg_check_modules(LUMEN_PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
lumen_module(lumen_host_ui host/ui DEPS lumen_host_core lumen_host_util lumen_engine_ui lumen_engine_tween lumen_engine_render lumen_engine_mvc
  lumen_engine_lua PkgConfig::LUMEN_PCRE2
  BIND_DEPS lumen_engine_lua_bind lumen_host_core_bind)
