#include "../compat.hpp"
namespace compat {
ExampleList GeometryExamples() { return {}; }
}  // namespace compat
