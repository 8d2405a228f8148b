// tools/compat/examples/all.cpp: the table of every subsystem's examples
//
// Each examples file of this folder defines one function returning its list; the
// table below names each list once.
#include <vector>

#include "../compat.hpp"
#include "../generator.hpp"

namespace compat {

ExampleList SpecialExamples();
ExampleList ContinuousExamples();
// The other subsystems' lists (examples/<subsystem>.cpp), declared here for the table.
ExampleList ArithExamples();
ExampleList ComplexExamples();
ExampleList DiscreteExamples();
ExampleList ElementaryExamples();
ExampleList GeometryExamples();
ExampleList NorvaleExamples();
ExampleList NumberTheoryExamples();
ExampleList StatisticsExamples();

std::vector<Example> AllExamples() {
    using List = ExampleList (*)();
    const List lists[] = {
        SpecialExamples,
        ContinuousExamples,
        // --- discrete, elementary, geometry, statistics, complex, arith, number theory and
        // --- norvale lists: one line each below (e.g. "DiscreteExamples,")
        // --- end of the other subsystems' lists
    };
    std::vector<Example> all;
    for (List list : lists) {
        ExampleList part = list();
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

}  // namespace compat
