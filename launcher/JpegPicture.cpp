/*
 * Turns a JPEG file of the game folder into a QImage, or into a sentence saying why it cannot be
 * shown. The name is resolved to its spelling on disk, the file is opened only if it is a regular
 * one, and libjpeg decodes it row by row into a malloc'd buffer that the image then takes over.
 * Decoder errors do not return through the calls: they jump back to the setjmp in Decode, with the
 * cause left in the shared DecodeJob, from which the sentence is made.
 */
#include "JpegPicture.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QFile>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <jpeglib.h>
// After jpeglib.h: the decoder's message codes.
#include <jerror.h>

#include "FolderHandle.h"

namespace {

// Everything the decoder touches between setjmp and a longjmp lives here,
// reached through a pointer, so no local variable of the function that calls
// setjmp changes in between and no destructor is skipped by the jump.
enum class Failure { Damaged, NotJpeg, TooLarge, OutOfMemory };

// Must be zero-filled before Decode: the cleanup after a jump relies on pixels being null and
// decoderCreated false until they are set.
struct DecodeJob {
    jpeg_decompress_struct info;
    jpeg_error_mgr errorManager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    Failure failure;
    bool decoderCreated;
    unsigned char* pixels;
    int width;
    int height;
    std::size_t stride;
};

// libjpeg requires that error_exit does not return, so this records the text and the kind of
// failure and jumps. It may run only while Decode is active, since the jump lands in Decode's
// frame.
[[noreturn]] void ExitOnError(j_common_ptr info)
{
    DecodeJob* job = static_cast<DecodeJob*>(info->client_data);
    (*info->err->format_message)(info, job->message);
    switch (info->err->msg_code) {
    // No start marker, or no data at all, means the file is something other than a JPEG.
    case JERR_NO_SOI:
    case JERR_INPUT_EMPTY:
        job->failure = Failure::NotJpeg;
        break;
    case JERR_OUT_OF_MEMORY:
        job->failure = Failure::OutOfMemory;
        break;
    default:
        job->failure = Failure::Damaged;
    }
    std::longjmp(job->jump, 1);
}

// Makes a corrupt-data warning fatal, so a picture that libjpeg would patch up and carry on with
// is refused; traces are dropped.
void EmitMessage(j_common_ptr info, int level)
{
    // Level -1 is a warning about corrupt data; higher levels are traces.
    if (level < 0)
        ExitOnError(info);
}

// Converts a row of Adobe-style (inverted) CMYK samples to RGB in place.
void CmykRowToRgb(const unsigned char* cmyk, unsigned char* rgb, int width)
{
    // In inverted samples 255 means no ink, so colour times k over 255 is already RGB: 200 with k
    // 128 gives 25600 / 255 = 100.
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
    // Set before the decoder is created, because creating it can already fail and ExitOnError
    // finds the job through this pointer.
    job->info.client_data = job;

    // Zero on the first pass, 1 after a jump. The pixels may not be allocated yet, and free
    // accepts null.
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
    // Has to follow the creation, which fills in libjpeg's own default.
    job->info.mem->max_memory_to_use = limits->maxDecoderMemory;
    jpeg_stdio_src(&job->info, file);
    jpeg_read_header(&job->info, TRUE);

    // Widened so that the product cannot overflow: 65500 x 65500 is 4290250000, too much for a
    // 32-bit int. The limits are inclusive, and they are checked before the pixel buffer is
    // allocated, so a huge size in the header is refused cheaply.
    const long long width = job->info.image_width;
    const long long height = job->info.image_height;
    if (width > limits->maxWidth || height > limits->maxHeight || width * height > limits->maxPixels) {
        std::snprintf(job->message, sizeof job->message,
                      "%lld x %lld pixels; at most %d x %d and %lld pixels in all are allowed", width, height,
                      limits->maxWidth, limits->maxHeight, limits->maxPixels);
        job->failure = Failure::TooLarge;
        jpeg_destroy_decompress(&job->info);
        return false;
    }

    // libjpeg does not convert CMYK or YCCK to RGB, so both are requested as CMYK and CmykRowToRgb
    // does the last step.
    const bool cmyk = job->info.jpeg_color_space == JCS_CMYK || job->info.jpeg_color_space == JCS_YCCK;
    job->info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&job->info);

    job->width = static_cast<int>(job->info.output_width);
    job->height = static_cast<int>(job->info.output_height);
    // QImage wants every row to start on a 32-bit boundary.
    job->stride = (static_cast<std::size_t>(job->width) * 3 + 3) & ~std::size_t(3);
    // At width 5 a row has 15 bytes of colour and a stride of 16. It must be malloc, because both
    // the jump branch and the finished QImage release the buffer with std::free.
    job->pixels = static_cast<unsigned char*>(std::malloc(job->stride * static_cast<std::size_t>(job->height)));
    if (!job->pixels) {
        std::snprintf(job->message, sizeof job->message, "%lld x %lld pixels", width, height);
        job->failure = Failure::OutOfMemory;
        jpeg_destroy_decompress(&job->info);
        return false;
    }

    // The CMYK row lives in the decoder's own pool, freed with it.
    JSAMPARRAY cmykRow = cmyk ? (*job->info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&job->info),
                                                                 JPOOL_IMAGE, job->info.output_width * 4, 1)
                              : nullptr;
    while (job->info.output_scanline < job->info.output_height) {
        // Worked out before the read, which itself advances output_scanline. RGB rows are decoded
        // straight into place, CMYK rows by way of cmykRow.
        unsigned char* target = job->pixels + job->stride * job->info.output_scanline;
        JSAMPROW row = cmyk ? cmykRow[0] : target;
        if (jpeg_read_scanlines(&job->info, &row, 1) != 1) {
            std::snprintf(job->message, sizeof job->message, "The picture data end early");
            job->failure = Failure::Damaged;
            std::longjmp(job->jump, 1);
        }
        if (cmyk)
            CmykRowToRgb(cmykRow[0], target, job->width);
    }
    // Reads on to the end marker and can still fail; the jump then frees the completed pixels too.
    jpeg_finish_decompress(&job->info);
    jpeg_destroy_decompress(&job->info);
    return true;
}

// Fills in only the name; a %2 or %3 in `text` is left for the caller's next arg.
QString Sentence(const std::string& name, const char* text)
{
    return QString::fromUtf8(text).arg(QFile::decodeName(QByteArray::fromStdString(name)));
}

// Each failing path of Decode leaves a text in job.message, which follows the sentence in
// brackets.
QString DecodeFailure(const std::string& name, const DecodeJob& job)
{
    const char* sentence = "%1 is a damaged JPEG picture.";
    switch (job.failure) {
    case Failure::NotJpeg:
        sentence = "%1 is not a JPEG picture.";
        break;
    case Failure::TooLarge:
        sentence = "%1 is too large a picture.";
        break;
    case Failure::OutOfMemory:
        sentence = "%1 needs more memory than there is to show it.";
        break;
    case Failure::Damaged:
        break;
    }
    return Sentence(name, sentence) + QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(job.message));
}

#ifndef _WIN32
// What a name that is not a regular file is instead, in words.
const char* NotAFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return "%1 is not a JPEG picture. (It is a folder.)";
    if (S_ISFIFO(mode))
        return "%1 is not a JPEG picture. (It is a named pipe.)";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "%1 is not a JPEG picture. (It is a device.)";
    return "%1 is not a JPEG picture. (It is not a regular file.)";
}
#endif

// Opens the regular file `name` of `folder` for reading; on failure returns
// nullptr with `error` set. A pipe or device is never opened for reading
// with a wait: it is refused by its type before the open, and the open
// itself does not block, in case the name was replaced in between.
std::FILE* OpenPicture(const FolderHandle& folder, const std::string& name, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return nullptr;
    };
    auto failWith = [&](const char* sentence, int errorNumber) {
        return fail(Sentence(name, sentence) +
                    QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(errorNumber))));
    };
#ifdef _WIN32
    const std::wstring path = QString::fromStdString(folder.path() + "\\" + name).toStdWString();
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return fail(Sentence(name, "%1 is not a JPEG picture. (It is a folder.)"));
    std::FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return failWith("%1 cannot be opened.", errno);
    return file;
#else
    // Without AT_SYMLINK_NOFOLLOW a link is followed, so a link to a regular file is accepted.
    struct stat info {};
    if (::fstatat(folder.fd(), name.c_str(), &info, 0) != 0)
        return failWith("%1 cannot be opened.", errno);
    if (!S_ISREG(info.st_mode))
        return fail(Sentence(name, NotAFile(info.st_mode)));
    // O_NOCTTY keeps a terminal from becoming the controlling one, and O_CLOEXEC keeps the
    // descriptor out of programs the launcher starts.
    const int fd = ::openat(folder.fd(), name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failWith("%1 cannot be opened.", errno);
    // Looks at the opened file itself, which a later change of the name no longer affects.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(Sentence(name, NotAFile(info.st_mode)));
    }
    // Reads of a regular file never wait anyway; the flag only guarded the open.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        // Saved first, because close may overwrite errno.
        const int errorNumber = errno;
        ::close(fd);
        return failWith("%1 cannot be opened.", errorNumber);
    }
    // The stream now owns the descriptor, and fclose closes both.
    return file;
#endif
}

} // namespace

QImage LoadJpegPicture(const FolderHandle& folder, const std::string& name, QString* error, const JpegLimits& limits)
{
    std::string found = folder.Find(name);
    // An empty result does not say why, so the listing tells three cases apart: an unreadable
    // folder, no such name, or several spellings.
    if (found.empty()) {
        std::vector<std::string> names;
        const int listError = folder.List(names);
        if (listError) {
            if (error)
                *error = Sentence(name, "%1 cannot be opened: the game folder %2 cannot be read. (%3)")
                             .arg(QFile::decodeName(QByteArray::fromStdString(folder.path())),
                                  QString::fromLocal8Bit(std::strerror(listError)));
            return QImage();
        }
        if (error)
            *error = Sentence(name, MatchesIgnoringCase(names, name).empty()
                                        ? "There is no %1 in the folder %2."
                                        : "%1 is in the folder %2 in several spellings; none of them is taken.")
                         .arg(QFile::decodeName(QByteArray::fromStdString(folder.path())));
        return QImage();
    }

    std::FILE* file = OpenPicture(folder, found, error);
    if (!file)
        return QImage();

    // Heap memory keeps its values across the longjmp, and calloc gives the zeroed start that
    // Decode needs.
    DecodeJob* job = static_cast<DecodeJob*>(std::calloc(1, sizeof(DecodeJob)));
    if (!job) {
        std::fclose(file);
        if (error)
            *error = Sentence(found, "%1 needs more memory than there is to show it.");
        return QImage();
    }

    const bool decoded = Decode(file, &limits, job);
    // libjpeg leaves the stream open, so it is closed here whether or not decoding worked.
    std::fclose(file);

    QImage image;
    if (decoded) {
        // Wraps the pixels without copying and frees them with the last image sharing them, so
        // only the job is released below.
        image = QImage(job->pixels, job->width, job->height, static_cast<qsizetype>(job->stride),
                       QImage::Format_RGB888, std::free, job->pixels);
    } else if (error) {
        *error = DecodeFailure(found, *job);
    }
    std::free(job);
    return image;
}
