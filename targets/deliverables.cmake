# The deliverables: one row each. Within a release every name occurs once.
#
#                   release name                    processor target   isa   policy            string class
gs_add_deliverable(2011    _KZ_GENERIC             generic            SSE2  FpEnvNone         YES)
