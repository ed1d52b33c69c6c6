// Preloaded into Прелван's processes by bench/run.sh for the "no fsync" column: fsync, fdatasync
// and syncfs return at once, so a save costs what it costs the plain tools, which do not flush.
// Never used outside the benchmark.
extern "C" {
int fsync(int)
{
    return 0;
}
int fdatasync(int)
{
    return 0;
}
int syncfs(int)
{
    return 0;
}
}
