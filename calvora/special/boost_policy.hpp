// calvora/special/boost_policy.hpp: the one error policy under which calvora
// calls Boost.Math.
//
// Boost.Math is used header-only, for regions beyond the literal algorithms.
// Every error is ignored: the function returns its value (NaN, an infinity, 0
// or its best estimate) and neither throws nor writes errno, as no export of
// this library may do either. Internals are evaluated in double (no promotion
// to long double): the methods taken from Boost are accurate to a few ulps in
// double, and the promotion would cost a factor of several in speed.
// Discrete quantiles round up: the result is the smallest k whose cumulative
// probability reaches the target.
#pragma once

#include <boost/math/policies/policy.hpp>

namespace calvora {

using BoostPolicy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::pole_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::underflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::denorm_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>,
    boost::math::policies::rounding_error<boost::math::policies::ignore_error>,
    boost::math::policies::indeterminate_result_error<boost::math::policies::ignore_error>,
    boost::math::policies::promote_float<false>,
    boost::math::policies::promote_double<false>,
    boost::math::policies::discrete_quantile<boost::math::policies::integer_round_up>>;

}  // namespace calvora
