# libcrypto's digest functions and libsodium's signatures are loaded at run time (see Md5Digest.h,
# Ed25519.h): their headers only, no link.
lumen_module(lumen_engine_core engine/core FLOOR 0 DEPS fmt::fmt nlohmann_json::nlohmann_json Threads::Threads ${CMAKE_DL_LIBS} BIND_DEPS lumen_engine_lua)
target_include_directories(lumen_engine_core SYSTEM PRIVATE ${OPENSSL_INCLUDE_DIR})
