/*
 * Scoped alignment choices that text labels store, starting at Left and Top.
 */
#pragma once

namespace eng {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

} // namespace eng
