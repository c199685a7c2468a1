// sproto: the compiled schema, which is itself a message of this schema:
//
//   .type {
//       .field {
//           name 0 : string
//           buildin 1 : integer   0 integer, 1 boolean, 2 string, 3 double; absent: a struct
//           type 2 : integer      the struct's index in the type list; for an integer its
//                                 decimals (2 for integer(2)); 1 for a binary string
//           tag 3 : integer
//           array 4 : boolean
//           key 5 : integer       the tag of the field an array is keyed by
//           map 6 : boolean       *T(): the two fields of T as key and value
//       }
//       name 0 : string
//       fields 1 : *field         by ascending tag; left out for a type without fields
//   }
//   .protocol {
//       name 0 : string
//       tag 1 : integer
//       request 2 : integer       type index
//       response 3 : integer      type index
//       confirm 4 : boolean       "response nil"
//   }                             peers read these words by position: a missing request or
//                                 response keeps a skip word of its own
//   .group {
//       type 0 : *type            sorted by full name ("A.B", "login.request")
//       protocol 1 : *protocol    sorted by tag; left out when there are none
//   }
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/sproto/Sproto.h"

namespace engine::sproto {

class SchemaBinary {
public:
    // Throws SprotoError for bytes that are no well-formed schema (bad indexes, duplicate
    // names or tags, unknown builtins, keys a peer could not use).
    static std::shared_ptr<const Sproto> Read(std::string_view binary);
    static std::string Write(const Sproto& sp);
};

}  // namespace engine::sproto
