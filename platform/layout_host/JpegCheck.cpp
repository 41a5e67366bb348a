#include "platform/layout_host/JpegCheck.h"

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace quillora::host {
namespace {

struct Errors {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool damaged;
    bool pastHeader;  // the first scan has begun
};

void onError(j_common_ptr c)
{
    auto* e = reinterpret_cast<Errors*>(c->err);
    (*c->err->format_message)(c, e->message);
    std::longjmp(e->jump, 1);
}

void onMessage(j_common_ptr c, int level)
{
    // Level -1 is a warning: libjpeg goes on over damaged data (a premature
    // end, a bad code) and fills the rest with grey. Only stray bytes
    // between the segments before the first scan, which cameras and editors
    // leave, are harmless. Stray bytes once a scan has begun stand inside or
    // after its coded data: a decoder that came to the end of the picture
    // early left part of the scan unread, or skipped over part of it to the
    // next restart marker, and another decoder reads the same data as a bad
    // code.
    auto* e = reinterpret_cast<Errors*>(c->err);
    if (level >= 0 || e->damaged || (c->err->msg_code == JWRN_EXTRANEOUS_DATA && !e->pastHeader))
        return;
    (*c->err->format_message)(c, e->message);
    e->damaged = true;
}

// Plain C state only between setjmp and longjmp: nothing here has a
// destructor that the jump could skip.
bool decodes(const unsigned char* data, unsigned long size, Errors& errors)
{
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = onError;
    errors.mgr.emit_message = onMessage;
    errors.message[0] = '\0';
    errors.damaged = false;
    errors.pastHeader = false;
    jpeg_create_decompress(&info);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);  // reads up to the first scan's header
    errors.pastHeader = true;
    // An eighth of the size: every byte of the compressed data is still
    // decoded, but little of the picture is made.
    info.scale_num = 1;
    info.scale_denom = 8;
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&info);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * info.output_components, 1);
    while (info.output_scanline < info.output_height && !errors.damaged)
        jpeg_read_scanlines(&info, row, 1);
    if (!errors.damaged)
        jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return !errors.damaged;
}

}  // namespace

std::string jpegDamage(const QByteArray& bytes)
{
    Errors errors;
    if (decodes(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()),
                errors))
        return {};
    return errors.message[0] ? errors.message : "unreadable data";
}

}  // namespace quillora::host
