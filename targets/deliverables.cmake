# The deliverables: one row each, built into <build>/<release>/<name>.<so|dll>.
# Within a release every name occurs once. The policy follows the processor target; the
# instruction set does not (generic and Athlon are x87 builds before 2011).
#
#                  release name                    processor target   isa   policy            string class
gs_add_deliverable(2011    _KZ_GENERIC             generic            SSE2  FpEnvNone         YES)
gs_add_deliverable(2011    _KZ_ATHLON              athlon             SSE2  FpEnvNone         YES)
gs_add_deliverable(2011    _KZ_GENERIC_MULTI_CORE  generic_multi_core SSE2  FpEnvModeBits     YES)
gs_add_deliverable(2010    _KZ_PENTIUM4            pentium4           SSE2  FpEnvFullRestore  NO)
gs_add_deliverable(2010    _KZ_GENERIC_MULTI_CORE  generic_multi_core SSE2  FpEnvModeBits     NO)
gs_add_deliverable(2010    _KZ_ATHLON              athlon             X87   FpEnvNone         NO)
gs_add_deliverable(2010    _KZ_ATHLON4             athlon4            SSE   FpEnvFtzOnly      NO)
gs_add_deliverable(2010    _KZ_GENERIC             generic            X87   FpEnvNone         NO)
gs_add_deliverable(2007    _KZ_PENTIUM4            pentium4           SSE2  FpEnvFullRestore  NO)
gs_add_deliverable(2007    _KZ_ATHLON4             athlon4            SSE   FpEnvFtzOnly      NO)
gs_add_deliverable(2007    _KZ_PENTIUM3            pentium3           SSE   FpEnvFtzOnly      NO)
gs_add_deliverable(2007    _KZ_GENERIC             generic            X87   FpEnvNone         NO)
gs_add_deliverable(2007    _KZ_K6                  k6                 X87   FpEnvNone         NO)
