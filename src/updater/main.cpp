// TolvaneUpdater: replaces the accounts program's files with a newer version.
int main()
{
    return 0;
}
