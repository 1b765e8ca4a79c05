#include "resources/data_file.h"

namespace vrk {

ErrorCode OpenDataFile(Platform&, DataFile&) { return Success; }
ErrorCode LoadFont(Platform&, DataFile&) { return Success; }

}  // namespace vrk
