// The build description of the deliverable being compiled, from the GS_BUILD_* macros
// that its row in targets/deliverables.cmake sets.
#pragma once

#include "build_traits.h"

#if !defined(GS_BUILD_RELEASE) || !defined(GS_BUILD_POLICY)
#error "compile deliverables through gs_add_deliverable (cmake/deliverable.cmake)"
#endif

#ifdef GS_BUILD_ISA_X87
#define GS_BUILD_IS_X87 true
#else
#define GS_BUILD_IS_X87 false
#endif

namespace gs {

inline constexpr BuildTraits kBuild{
    GS_BUILD_POLICY,
    GS_BUILD_IS_X87 ? Int16Arithmetic::X87 : Int16Arithmetic::Single,
    GS_BUILD_RELEASE == 2007 && !GS_BUILD_IS_X87,
};

} // namespace gs
