# Link markup of HyperlinkText is matched with PCRE2 (UTF-8).
pkg_check_modules(LUMEN_PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
lumen_module(lumen_host_ui host/ui FLOOR 2 DEPS lumen_host_core lumen_host_util lumen_engine_ui lumen_engine_tween lumen_engine_render lumen_engine_mvc
  lumen_engine_lua PkgConfig::LUMEN_PCRE2
  BIND_DEPS lumen_engine_bindings lumen_host_core_bind)
# The layout script test binds the module as the player does, over the play components' base.
if(TARGET test_host_ui)
  target_link_libraries(test_host_ui PRIVATE lumen_host_util_bind)
endif()
