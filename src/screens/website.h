#pragma once

namespace quillora {

// The service's website: scheme and host only. The one address the launcher ever opens.
inline constexpr char websiteUrl[] = "https://www.quillora.com";

} // namespace quillora
