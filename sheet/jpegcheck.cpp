/*
 * Decodes a JPEG to its last row and throws the pixels away, to learn how its data ends.
 * checkJpegScans puts two callbacks into libjpeg's error table, and scan drives the decoder. On a
 * fatal error fail jumps back into scan, which answers Broken; note only raises a flag, which scan
 * reads at the end to tell CutShort from Whole.
 */
#include "sheet/jpegcheck.h"

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace {

struct ErrorManager {
    // Has to stay the first member: the callbacks get a pointer to it and cast that to the whole
    // struct.
    jpeg_error_mgr base;
    std::jmp_buf escape;
    bool cutShort;
};

[[noreturn]] void fail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->escape, 1);
}

// Warnings are libjpeg's word for data that is not there: the data ended
// before the blocks did, or a marker came in their place.
void note(j_common_ptr info, int level)
{
    // Negative levels are warnings, the rest trace messages.
    if (level >= 0)
        return;
    const int code = info->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)
        reinterpret_cast<ErrorManager *>(info->err)->cutShort = true;
}

// Nothing with a destructor lives in this frame: longjmp leaves it.
JpegScans scan(jpeg_decompress_struct &info, ErrorManager &errors, const QByteArray &bytes, long memoryLimit)
{
    // Set before the first libjpeg call, so that an error in any of the calls below lands here.
    if (setjmp(errors.escape))
        return JpegScans::Broken;
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = memoryLimit;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()), (unsigned long)bytes.size());
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return JpegScans::Broken;
    info.scale_num = 1;
    info.scale_denom = 8;
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&info);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                    info.output_width * JDIMENSION(info.output_components), 1);
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, row, 1);
    jpeg_finish_decompress(&info);
    return errors.cutShort ? JpegScans::CutShort : JpegScans::Whole;
}

} // namespace

JpegScans checkJpegScans(const QByteArray &bytes, qint64 memoryLimit)
{
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = fail;
    errors.base.emit_message = note;
    const JpegScans result = scan(info, errors, bytes, long(memoryLimit));
    // Needed after a Broken scan too; it also frees the row buffer, which lives in the decoder's
    // image pool.
    jpeg_destroy_decompress(&info);
    return result;
}
