// Fixed-point text of a double, as printf's "%.*f" writes it in the C locale.
#pragma once

namespace vq_fixed_string_detail {

// Writes at most `room` characters of the text of x with `precision` decimals (a
// negative precision means 6) to out, and returns how many it wrote; no terminator.
// Independent of the process locale; allocates nothing and throws nothing.
unsigned int format_fixed(double x, int precision, char* out, unsigned int room);

} // namespace vq_fixed_string_detail
