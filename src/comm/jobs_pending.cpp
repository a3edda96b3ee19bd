// Temporary definitions of the job methods whose real bodies live in the
// jobs_*.cpp files. Each is removed from here when its real body is written.
#include "yxcommucationprocess.h"
#include "yxslabelscale.h"





// Record callbacks of the uploads (uploadcallbacks.h).
