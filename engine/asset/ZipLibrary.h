// asset: libzip, loaded at run time. Linked normally it would come in before main with
// libcrypto behind it (libzip links it for encrypted archives), a fifth of a warm start; loaded
// here, a player starts loading it on a thread of its own at once (PrefetchZipLibrary) and the
// first archive finds it there. Included instead of <zip.h> by the files
// that call libzip: each zip_* name below goes through the loaded table, so the calls read as plain
// libzip calls.
#pragma once
#include <zip.h>

#include "engine/core/SharedLibrary.h"

namespace engine {

struct ZipLibrary {
// clang-format off
#define LUMEN_ZIP_FUNCTIONS(X) \
    X(zip_close) \
    X(zip_dir_add) \
    X(zip_discard) X(zip_error_fini) X(zip_error_init) X(zip_error_init_with_code) X(zip_error_set) X(zip_error_strerror) \
    X(zip_error_to_data) X(zip_fclose) X(zip_file_add) X(zip_file_set_dostime) X(zip_file_set_external_attributes) \
    X(zip_file_strerror) X(zip_fopen_index) X(zip_fread) X(zip_get_name) X(zip_get_num_entries) X(zip_name_locate) \
    X(zip_open) X(zip_open_from_source) X(zip_set_file_compression) X(zip_source_buffer) X(zip_source_buffer_create) X(zip_source_free) \
    X(zip_source_function_create) X(zip_source_seek_compute_offset) X(zip_stat_index) X(zip_stat_init) \
    X(zip_strerror)
    // clang-format on
    LUMEN_ZIP_FUNCTIONS(LUMEN_LIBRARY_FUNCTION)
};

// The loaded table, taken on first use. Throws std::runtime_error naming the library or the
// function that is missing.
const ZipLibrary& Zip();
// Starts loading libzip on a thread of its own (engine::PrefetchLibrary).
void PrefetchZipLibrary();
// Whether the table has been taken in this process.
bool ZipLibraryLoaded();

}  // namespace engine

#ifndef LUMEN_ZIP_LIBRARY_SOURCE
#define zip_close (::engine::Zip().zip_close)
#define zip_dir_add (::engine::Zip().zip_dir_add)
#define zip_discard (::engine::Zip().zip_discard)
#define zip_error_fini (::engine::Zip().zip_error_fini)
#define zip_error_init (::engine::Zip().zip_error_init)
#define zip_error_init_with_code (::engine::Zip().zip_error_init_with_code)
#define zip_error_set (::engine::Zip().zip_error_set)
#define zip_error_strerror (::engine::Zip().zip_error_strerror)
#define zip_error_to_data (::engine::Zip().zip_error_to_data)
#define zip_fclose (::engine::Zip().zip_fclose)
#define zip_file_add (::engine::Zip().zip_file_add)
#define zip_file_set_dostime (::engine::Zip().zip_file_set_dostime)
#define zip_file_set_external_attributes (::engine::Zip().zip_file_set_external_attributes)
#define zip_file_strerror (::engine::Zip().zip_file_strerror)
#define zip_fopen_index (::engine::Zip().zip_fopen_index)
#define zip_fread (::engine::Zip().zip_fread)
#define zip_get_name (::engine::Zip().zip_get_name)
#define zip_get_num_entries (::engine::Zip().zip_get_num_entries)
#define zip_name_locate (::engine::Zip().zip_name_locate)
#define zip_open (::engine::Zip().zip_open)
#define zip_open_from_source (::engine::Zip().zip_open_from_source)
#define zip_set_file_compression (::engine::Zip().zip_set_file_compression)
#define zip_source_buffer (::engine::Zip().zip_source_buffer)
#define zip_source_buffer_create (::engine::Zip().zip_source_buffer_create)
#define zip_source_free (::engine::Zip().zip_source_free)
#define zip_source_function_create (::engine::Zip().zip_source_function_create)
#define zip_source_seek_compute_offset (::engine::Zip().zip_source_seek_compute_offset)
#define zip_stat_index (::engine::Zip().zip_stat_index)
#define zip_stat_init (::engine::Zip().zip_stat_init)
#define zip_strerror (::engine::Zip().zip_strerror)
#endif
