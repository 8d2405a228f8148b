#include "../compat.hpp"
namespace compat {
ExampleList NorvaleExamples() { return {}; }
}  // namespace compat
