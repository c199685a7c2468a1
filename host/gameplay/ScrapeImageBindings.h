// gameplay: ScrapeImage as scripts see it. RegisterScrapeImageBindings adds it to the binding
// list.
#pragma once

namespace lumen {

void RegisterScrapeImageBindings();

}  // namespace lumen
