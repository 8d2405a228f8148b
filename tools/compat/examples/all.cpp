// tools/compat/examples/all.cpp: the table of every subsystem's examples
//
// Each examples file of this folder defines one function returning its list; the
// table below names each list once.
#include <vector>

#include "../compat.hpp"
#include "../generator.hpp"

namespace compat {

ExampleList ArithExamples();
ExampleList ComplexExamples();
ExampleList DiscreteExamples();
ExampleList ElementaryExamples();
ExampleList GeometryExamples();
ExampleList NorvaleExamples();
ExampleList NumberTheoryExamples();
ExampleList SpecialExamples();
ExampleList StatisticsExamples();
ExampleList ContinuousExamples();

std::vector<Example> AllExamples() {
    using List = ExampleList (*)();
    const List lists[] = {
        ArithExamples,      ElementaryExamples, NumberTheoryExamples, GeometryExamples,
        StatisticsExamples, SpecialExamples,    ContinuousExamples,   DiscreteExamples,
        ComplexExamples,    NorvaleExamples,
    };
    std::vector<Example> all;
    for (List list : lists) {
        ExampleList part = list();
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

}  // namespace compat
