#pragma once

namespace zb {

/// Builds the title screen: a snack in its kart turning on a checked table, a welcome panel in the
/// five languages and a button that makes the snack hop. Call inside a scene builder.
void BuildTitleScene();

} // namespace zb
