#include "JpegPicture.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QFile>

#include <jpeglib.h>

namespace {

// Everything the decoder touches between setjmp and a longjmp lives here,
// reached through a pointer, so no local variable of the function that calls
// setjmp changes in between and no destructor is skipped by the jump.
struct DecodeJob {
    jpeg_decompress_struct info;
    jpeg_error_mgr errorManager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool decoderCreated;
    unsigned char* pixels;
    int width;
    int height;
    std::size_t stride;
};

[[noreturn]] void ExitOnError(j_common_ptr info)
{
    DecodeJob* job = static_cast<DecodeJob*>(info->client_data);
    (*info->err->format_message)(info, job->message);
    std::longjmp(job->jump, 1);
}

void EmitMessage(j_common_ptr info, int level)
{
    // Level -1 is a warning about corrupt data; higher levels are traces.
    if (level < 0)
        ExitOnError(info);
}

// Converts a row of Adobe-style (inverted) CMYK samples to RGB in place.
void CmykRowToRgb(const unsigned char* cmyk, unsigned char* rgb, int width)
{
    for (int x = 0; x < width; ++x) {
        const unsigned k = cmyk[4 * x + 3];
        rgb[3 * x + 0] = static_cast<unsigned char>(cmyk[4 * x + 0] * k / 255);
        rgb[3 * x + 1] = static_cast<unsigned char>(cmyk[4 * x + 1] * k / 255);
        rgb[3 * x + 2] = static_cast<unsigned char>(cmyk[4 * x + 2] * k / 255);
    }
}

// Decodes `file` into job->pixels (malloc'd, rows of job->stride bytes).
// Returns false with job->message set on any failure.
bool Decode(std::FILE* file, const JpegLimits* limits, DecodeJob* job)
{
    job->info.err = jpeg_std_error(&job->errorManager);
    job->errorManager.error_exit = ExitOnError;
    job->errorManager.emit_message = EmitMessage;
    job->info.client_data = job;

    if (setjmp(job->jump)) {
        if (job->decoderCreated)
            jpeg_destroy_decompress(&job->info);
        std::free(job->pixels);
        job->pixels = nullptr;
        return false;
    }

    jpeg_create_decompress(&job->info);
    job->decoderCreated = true;
    job->info.client_data = job;
    job->info.mem->max_memory_to_use = limits->maxDecoderMemory;
    jpeg_stdio_src(&job->info, file);
    jpeg_read_header(&job->info, TRUE);

    const long long width = job->info.image_width;
    const long long height = job->info.image_height;
    if (width > limits->maxWidth || height > limits->maxHeight || width * height > limits->maxPixels) {
        std::snprintf(job->message, sizeof job->message,
                      "Picture of %lld x %lld pixels is too large: at most %d x %d and %lld pixels in all are allowed",
                      width, height, limits->maxWidth, limits->maxHeight, limits->maxPixels);
        jpeg_destroy_decompress(&job->info);
        return false;
    }

    const bool cmyk = job->info.jpeg_color_space == JCS_CMYK || job->info.jpeg_color_space == JCS_YCCK;
    job->info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&job->info);

    job->width = static_cast<int>(job->info.output_width);
    job->height = static_cast<int>(job->info.output_height);
    // QImage wants every row to start on a 32-bit boundary.
    job->stride = (static_cast<std::size_t>(job->width) * 3 + 3) & ~std::size_t(3);
    job->pixels = static_cast<unsigned char*>(std::malloc(job->stride * static_cast<std::size_t>(job->height)));
    if (!job->pixels) {
        std::snprintf(job->message, sizeof job->message, "Out of memory");
        jpeg_destroy_decompress(&job->info);
        return false;
    }

    // The CMYK row lives in the decoder's own pool, freed with it.
    JSAMPARRAY cmykRow = cmyk ? (*job->info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&job->info),
                                                                 JPOOL_IMAGE, job->info.output_width * 4, 1)
                              : nullptr;
    while (job->info.output_scanline < job->info.output_height) {
        unsigned char* target = job->pixels + job->stride * job->info.output_scanline;
        JSAMPROW row = cmyk ? cmykRow[0] : target;
        if (jpeg_read_scanlines(&job->info, &row, 1) != 1) {
            std::snprintf(job->message, sizeof job->message, "The picture data end early");
            std::longjmp(job->jump, 1);
        }
        if (cmyk)
            CmykRowToRgb(cmykRow[0], target, job->width);
    }
    jpeg_finish_decompress(&job->info);
    jpeg_destroy_decompress(&job->info);
    return true;
}

std::FILE* OpenForReading(const QString& fileName)
{
#ifdef _WIN32
    return _wfopen(reinterpret_cast<const wchar_t*>(fileName.utf16()), L"rb");
#else
    return std::fopen(QFile::encodeName(fileName).constData(), "rb");
#endif
}

} // namespace

QImage LoadJpegPicture(const QString& fileName, QString* error, const JpegLimits& limits)
{
    std::FILE* file = OpenForReading(fileName);
    if (!file) {
        if (error)
            *error = QStringLiteral("Cannot open the picture %1: %2")
                         .arg(fileName, QString::fromLocal8Bit(std::strerror(errno)));
        return QImage();
    }

    DecodeJob* job = static_cast<DecodeJob*>(std::calloc(1, sizeof(DecodeJob)));
    if (!job) {
        std::fclose(file);
        if (error)
            *error = QStringLiteral("Cannot load the picture %1: out of memory").arg(fileName);
        return QImage();
    }

    const bool decoded = Decode(file, &limits, job);
    std::fclose(file);

    QImage image;
    if (decoded) {
        image = QImage(job->pixels, job->width, job->height, static_cast<qsizetype>(job->stride),
                       QImage::Format_RGB888, std::free, job->pixels);
    } else if (error) {
        *error = QStringLiteral("Cannot load the picture %1: %2")
                     .arg(fileName, QString::fromLocal8Bit(job->message));
    }
    std::free(job);
    return image;
}
