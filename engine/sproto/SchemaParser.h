// sproto: the schema text parser behind Sproto::Parse.
//
//   # comment
//   .Person {                  a type; types nest, and names resolve from the inside out
//       name 0 : string
//       id 1 : integer
//       height 2 : integer(2)  fixed point: the value times 100
//       photo 3 : binary
//       score 4 : double
//       .Phone { number 0 : string }
//       phones 5 : *Phone      an array
//   }
//   .Book { people 0 : *Person(id) }     an array the scripts see keyed by id
//   login 1 {                  a protocol with tag 1
//       request Person         a named type, or { fields }
//       response { ok 0 : boolean }      or nil: an empty response is still expected
//   }
#pragma once
#include <memory>
#include <string_view>

#include "engine/sproto/Sproto.h"

namespace engine::sproto {

class SchemaParser {
public:
    static std::shared_ptr<const Sproto> Parse(std::string_view text);
};

}  // namespace engine::sproto
