// net (inside): a file:// transfer read without the network library, with the results libcurl
// gives for one: the file's size as the expected length, the response code 0, the body in memory
// or in the download file, the size cap, and "Couldn't open file PATH" for a file that is not there.
#pragma once

namespace engine::net {

struct Transfer;

// Reads the whole file of `t.url` into `t` and answers the libcurl code the read ends with
// (CURLE_OK, or an error with `t.errorBuffer` or `t.stopReason` saying why). Call with `t.lock` free.
int ReadLocal(Transfer& t);

}  // namespace engine::net
