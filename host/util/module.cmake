lumen_module(lumen_host_util host/util DEPS lumen_engine_core lumen_host_shell OpenSSL::Crypto)
